// Placeholder so the window library has a source until the window lands.
