* REPORTS.PRG -- customer list and sales summary
CLEAR
TEXT

          Reports

          1.  Customer list (printer)
          2.  Sales by customer (screen)

          Press any other key to return.
ENDTEXT
WAIT "Report: " TO mreport
DO CASE
CASE mreport = "1"
   IF .NOT. ISPRINTER()
      DO MESSAGE WITH "Please turn the printer on."
      RETURN
   ENDIF
   SET DEVICE TO PRINT
   mpage = 0
   mrow = 99
   GO TOP
   DO WHILE .NOT. EOF()
      IF mrow > 55
         mpage = mpage + 1
         @ 1,1 SAY mcompany
         @ 1,60 SAY "Page " + LTRIM(STR(mpage))
         @ 3,1 SAY "No.    Name                       City"
         mrow = 5
      ENDIF
      @ mrow,1 SAY STR(custno,5) + "  " + name + "  " + city
      mrow = mrow + 1
      SKIP
   ENDDO
   EJECT
   SET DEVICE TO SCREEN
CASE mreport = "2"
   SELECT 2
   USE INVOICES INDEX INVNO
   SELECT 1
   CLEAR
   mgrand = 0
   GO TOP
   DO WHILE .NOT. EOF()
      msum = 0
      SELECT INVOICES
      SUM amount TO msum FOR custno = CUSTOMER->custno
      SELECT CUSTOMER
      IF msum > 0
         ? name, STR(msum, 12, 2)
         mgrand = mgrand + msum
      && Customers without sales are not shown
      SKIP
   ENDDO
   ? "Total sales:", STR(mgrand, 12, 2)
   WAIT
ENDCASE
RETURN
