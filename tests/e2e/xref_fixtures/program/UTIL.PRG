PARAMETERS pTotal
USE &dbfile INDEX custname
n = 0
DO WHILE pTotal < 10
   pTotal = pTotal + 1
   ? pTotal
ENDDO
? n + 1
? n + 2
? n + 3
? n + 4
? n + 5
? n + 6
? n + 7
? n + 8
? n + 9
? n + 10
? n + 11
? n + 12
STORE pTotal TO Total
DO Showit
RETURN
