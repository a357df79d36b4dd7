* MAIN.PRG -- Harbour Supply order entry, main menu
* Written for dBASE III PLUS; also runs under FoxPro.
* Author: R. Lindqvist, March 1990
SET TALK OFF
SET BELL OFF
SET SAFETY OFF
SET DELETED ON
SET EXACT OFF
SET PROCEDURE TO LIBRARY
PUBLIC mcompany, mtaxrate, mlastinv
mcompany = "Harbour Supply Co."
mtaxrate = 0.08
mlastinv = 0
DO SETCOLOR WITH "W+/B", "N/W"
IF .NOT. FILE("CUSTOMER.DBF")
   ? "The customer file is missing.  Run SETUP first."
   WAIT
   RETURN
ENDIF
USE CUSTOMER INDEX CUSTNAME
choice = " "
DO WHILE .T.
   CLEAR
   DO CENTER WITH 2, mcompany
   @ 4,25 SAY "1.  Customers"
   @ 5,25 SAY "2.  Invoices"
   @ 6,25 SAY "3.  Reports"
   @ 7,25 SAY "4.  Purge old invoices"
   @ 9,25 SAY "Q.  Quit"
   choice = " "
   @ 11,25 SAY "Your choice: " GET choice PICTURE "!"
   READ
   DO CASE
      CASE choice = "1"
         DO CUSTOMER
      CASE choice = "2"
         DO INVOICE WITH mlastinv
      CASE choice = "3"
         DO REPORTS
      CASE choice = "4"
         DO PURGE
      CASE choice = "Q"
         EXIT
      OTHERWISE
         ?? CHR(7)
         LOOP
   ENDCASE
ENDDO
CLOSE DATABASES
CLOSE PROCEDURE
CLEAR
@ 10,20 SAY "Thank you for using " + mcompany
RETURN
