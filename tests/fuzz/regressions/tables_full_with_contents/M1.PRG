DO M1
z = 1
