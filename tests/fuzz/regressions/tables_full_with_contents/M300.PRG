DO M300
z = 300
