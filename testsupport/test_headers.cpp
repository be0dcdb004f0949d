// Nothing of its own: the target lu_test_headers needs one source to be built,
// and it is built only for the headers it precompiles (see CMakeLists.txt).
