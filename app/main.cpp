#include <cstdio>

// The main program's start-up comes with its own work; until then it only
// says what it is.
int main()
{
    std::puts("Orvel");
    return 0;
}
