// The program of the layer link checks (CMakeLists.txt): linking it is the check, it never runs.
int main() { return 0; }
