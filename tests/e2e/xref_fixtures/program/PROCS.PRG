PROCEDURE Showit
? "Shown", Total
RETURN
