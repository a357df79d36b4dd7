* MAIN.PRG -- a small order program for the cross-reference
SET TALK OFF
SET PROCEDURE TO C:\LIB\PROCS
SET FORMAT TO SCREEN1
STORE 0 TO Total, Count
mName = "abc"
Count = Count + 1
REPLACE Cust->Name WITH mName
IF LEN(mName) > 0 .AND. Flag = .T.
   DO UTIL WITH Total
ENDIF
DO PRINTIT
DO MISSING
RETURN

PROCEDURE P1
Total = Total + 1
RETURN

PROCEDURE P2
? Total, aVeryLongVariableName
RETURN

PROCEDURE PRINTIT
? "Printing", Count
RETURN
