// Package entry of DBFilter; the filter components are added by their own units.
extern "C" const char* DBFilterPackageName() { return "DBFilter"; }
