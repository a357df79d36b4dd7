* BACKUP.PRG -- copies the data files to drive A:
* Not called from the menu: it runs from the nightly batch file
* (dBASE BACKUP), and is named in MODULES so that it is analysed too.
SET TALK OFF
mfiles = "CUSTOMER INVOICES INVLINES"
mstart = 1
DO WHILE mstart <= LEN(mfiles)
   mend = AT(" ", SUBSTR(mfiles, mstart) + " ")
   mfile = SUBSTR(mfiles, mstart, mend - 1)
   ? "Copying " + mfile + "..."
   USE &mfile
   COPY TO A:&mfile
   USE
   mstart = mstart + mend
? "Backup complete."
QUIT
