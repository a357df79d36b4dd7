main
library
report
extra
