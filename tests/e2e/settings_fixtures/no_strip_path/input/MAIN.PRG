DO C:\LIB\PROG WITH 1
DO lib\util
x = 1
