#include <cstdio>

int main() {
    std::puts("dinohunt");
    return 0;
}
