// Package entry of vkComponents; the controls it holds are added by their own units.
extern "C" const char* vkComponentsPackageName() { return "vkComponents"; }
