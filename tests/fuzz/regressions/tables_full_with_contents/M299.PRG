DO M299
z = 299
