// The source the tests' shared precompiled headers are made with (tests/support/CMakeLists.txt).
