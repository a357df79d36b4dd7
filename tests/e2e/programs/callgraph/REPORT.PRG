* The report
PARAMETERS nValue
? Ping(3)
DO DupName
RETURN
FUNCTION Ping
PARAMETERS n
RETURN IIF(n > 0, Pong(n - 1), 0)
FUNCTION Pong
PARAMETERS n
RETURN Ping(n)
PROCEDURE DupName
RETURN
