// yesno: asks a Y/N question for batch files.
int main() { return 0; }
