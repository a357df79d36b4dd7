* SUB.PRG -- called from MAIN
PARAMETERS pcount
IF pcount > 3
   ? "More than three"
ENDIF
ENDIF
RETURN
