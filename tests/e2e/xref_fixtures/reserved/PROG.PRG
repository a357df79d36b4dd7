? myvar, zap, myfu, amount
x = myfunc + za
