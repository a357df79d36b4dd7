DO M305
z = 305
