* LIBRARY.PRG -- procedures shared by all modules
* Opened with SET PROCEDURE TO LIBRARY in MAIN.PRG.

PROCEDURE CENTER
PARAMETERS prow, ptext
@ prow, (80 - LEN(ptext)) / 2 SAY ptext
RETURN

PROCEDURE MESSAGE
PARAMETERS ptext
@ 23,0 CLEAR
@ 23,(80 - LEN(ptext)) / 2 SAY ptext
WAIT ""
@ 23,0 CLEAR
RETURN

PROCEDURE SETCOLOR
PARAMETERS pnormal, penhanced
IF ISCOLOR()
   SET COLOR TO &pnormal, &penhanced
ELSE
   SET COLOR TO W/N, N/W
ENDIF
RETURN

PROCEDURE SHOWCUST
* Shows the current customer without letting it be changed
CLEAR
DO CENTER WITH 1, TRIM(name)
@ 3,5 SAY street
@ 4,5 SAY TRIM(city) + ", " + state + "  " + zip
@ 6,5 SAY "Phone: " + phone
@ 7,5 SAY "Credit limit: " + LTRIM(STR(credit, 9, 2))
WAIT
RETURN

FUNCTION NEXTNO
PARAMETERS palias, pfield
* Returns one more than the highest number in a field
PRIVATE mhigh, mrec
mrec = RECNO()
mhigh = 0
GO TOP
DO WHILE .NOT. EOF()
   IF &pfield > mhigh
      mhigh = &pfield
   ENDIF
   SKIP
ENDDO
GO mrec
RETURN mhigh + 1
