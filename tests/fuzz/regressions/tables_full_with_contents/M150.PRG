DO M150
z = 150
