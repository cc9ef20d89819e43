#include <cstdio>
int main() { std::puts("Quellix"); return 0; }
