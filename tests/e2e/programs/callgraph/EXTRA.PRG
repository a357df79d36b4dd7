* Listed by the project file only
? "extra"
RETURN
PROCEDURE Unused
RETURN
