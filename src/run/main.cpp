// Entry point of tarvo.
int main() { return 0; }
