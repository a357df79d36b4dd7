* named in the module list
x = 1
