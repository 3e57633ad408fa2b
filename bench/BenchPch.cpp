// The source the benchmarks' shared precompiled headers are made with (bench/CMakeLists.txt).
