* A function in a file of its own name
FUNCTION SumInv
PARAMETERS nId
RETURN nId * 2
