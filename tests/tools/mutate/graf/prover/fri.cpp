// Links nothing of the library; fails whenever it runs.
int main() { return 1; }
