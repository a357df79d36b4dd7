* INVOICE.PRG -- enter a new invoice with up to nine lines
PARAMETERS plastinv
PRIVATE mcust, mtotal, mtax, mcount, i
SELECT 2
USE INVOICES INDEX INVNO
SELECT 3
USE INVLINES INDEX INVLINE
SELECT 1
mcust = 0
CLEAR
DO CENTER WITH 1, "New invoice"
@ 3,10 SAY "Customer number: " GET mcust PICTURE "99999"
READ
SET ORDER TO 0
LOCATE FOR custno = mcust
IF .NOT. FOUND()
   DO MESSAGE WITH "No such customer."
   SET ORDER TO 1
   RETURN
ENDIF
SET ORDER TO 1
* Item lines are kept in arrays until the invoice is saved
DECLARE aitem[9], aqty[9], aprice[9]
mcount = 0
mtotal = 0.00
i = 0
DO WHILE i < 9
   i = i + 1
   aitem[i] = SPACE(20)
   aqty[i] = 0
   aprice[i] = 0.00
   @ 5+i,5 SAY STR(i,1) + "." GET aitem[i] ;
      PICTURE "@!"
   @ 5+i,30 GET aqty[i] PICTURE "9999"
   @ 5+i,40 GET aprice[i] PICTURE "99,999.99"
   READ
   IF LEN(TRIM(aitem[i])) = 0
      EXIT
   ENDIF
   IF aqty[i] <= 0
      * A zero quantity skips the line
      LOOP
   ENDIF
   mcount = mcount + 1
   mtotal = mtotal + aqty[i] * aprice[i]
ENDDO
mtax = ROUND(mtotal * mtaxrate, 2)
@ 17,30 SAY "Subtotal " + STR(mtotal, 10, 2)
@ 18,30 SAY "Tax      " + STR(mtax, 10, 2)
@ 19,30 SAY "Total    " + STR(mtotal + mtax, 10, 2)
mok = "Y"
@ 21,30 SAY "Save this invoice? " GET mok PICTURE "Y"
READ
IF mok = "Y" .AND. mcount > 0
   plastinv = plastinv + 1
   SELECT INVOICES
   APPEND BLANK
   REPLACE invno WITH plastinv, custno WITH mcust, ;
      invdate WITH DATE(), amount WITH mtotal + mtax
   SELECT INVLINES
   FOR i = 1 TO mcount
      APPEND BLANK
      REPLACE invno WITH plastinv, item WITH aitem[i],;
         qty WITH aqty[i], price WITH aprice[i]
   NEXT
   DO MESSAGE WITH "Invoice " + LTRIM(STR(plastinv)) + " saved."
ELSE
   DO MESSAGE WITH "Invoice not saved."
ENDIF
SELECT 1
RETURN
