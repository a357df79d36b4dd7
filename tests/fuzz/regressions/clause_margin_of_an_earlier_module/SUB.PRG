DO WHILE .T.
   DO CASE
   CASE x = 1
      ? x
   ENDCASE
ENDDO
