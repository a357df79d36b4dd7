* Order entry: the main program
SET PROCEDURE TO LIBRARY
SET KEY 28 TO HELPKEY
ON KEY LABEL F2 DO PICKLIST
ON ERROR DO ERRTRAP WITH ERROR(), MESSAGE()
ON ESCAPE DO ESCQUIT
SET FORMAT TO ORDERS
nTotal = SumInv(1) + LEN(cName)
DO REPORT WITH nTotal
DO (cNext)
&cMacro
bShow = {|| ShowTotal(nTotal) }
cAction = "DO CLEANUP"
? Fact(5)
RETURN

FUNCTION Fact
PARAMETERS n
RETURN IIF(n < 2, 1, n * Fact(n - 1))
