* CUSTOMER.PRG -- add, change and look up customers
* Called from MAIN.PRG; CUSTOMER.DBF is open with index CUSTNAME.
SET FORMAT TO CUSTSCR
mdone = .F.
DO WHILE .NOT. mdone
   CLEAR
   DO CENTER WITH 1, "Customers"
   maction = " "
   @ 3,10 SAY "A)dd  C)hange  F)ind  L)ist  R)eturn " GET maction PICTURE "!"
   READ
   IF maction = "R" .OR. LASTKEY() = 27
      mdone = .T.
      LOOP
   ENDIF
   DO CASE
      CASE maction = "A"
         APPEND BLANK
         REPLACE custno WITH NEXTNO("CUSTOMER", "custno"),;
                 since WITH DATE()
         READ
         IF LEN(TRIM(name)) = 0
            * Nothing typed: throw the empty record away
            DELETE
            PACK
         ENDIF
      CASE maction = "C" .OR. maction = "F"
         mname = SPACE(25)
         @ 5,10 SAY "Name starts with: " GET mname PICTURE "@!"
         READ
         SEEK TRIM(mname)
         IF FOUND()
            IF maction = "C"
               READ
            ELSE
               DO SHOWCUST
            ENDIF
         ELSE
            DO MESSAGE WITH "No customer by that name."
         ENDIF
      CASE maction = "L"
         CLEAR
         mline = 2
         GO TOP
         SCAN WHILE .NOT. EOF()
            @ mline,2 SAY STR(custno,5) + "  " + name + "  " + city
            mline = mline + 1
            IF mline > 20
               WAIT "More..."
               CLEAR
               mline = 2
            ENDIF
         ENDSCAN
         WAIT
      OTHERWISE
         DO MESSAGE WITH "Please choose A, C, F, L or R."
   ENDCASE
ENDDO
CLOSE FORMAT
RETURN
* The old look-up screen, kept for reference
DO SHOWCUST
RETURN
