? V
X = 1
X = 2
X = 3
X = 4
? X
? X
? X
? X
STORE 1 TO X
