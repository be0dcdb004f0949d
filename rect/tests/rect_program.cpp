// Names the drawer whose routines a routine-test executable links: compiled
// once for each, with RECT_PROGRAM set to the program's name.
extern const char rect_program[];
const char rect_program[] = RECT_PROGRAM;
