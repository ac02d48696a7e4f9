// placeholder so the core library has a source until its units land
