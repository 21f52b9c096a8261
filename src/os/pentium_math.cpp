// The toolchain's own pow and exp use instructions that a plain Pentium lacks. The DLL takes the system's instead.
#ifdef _WIN32

extern "C" {

extern double (*const systemPow)(double, double) asm("__imp__pow");
extern double (*const systemExp)(double) asm("__imp__exp");

double pow(double base, double exponent) { return systemPow(base, exponent); }
double exp(double exponent) { return systemExp(exponent); }

}  // extern "C"

#endif
