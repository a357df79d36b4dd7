* MAIN.PRG -- a small program with one called module
SET TALK OFF
total = 0
DO WHILE total < 10
   total = total + 1
   IF total = 5
      DO SUB WITH total
   ENDIF
ENDDO
? "Done:", total
RETURN
