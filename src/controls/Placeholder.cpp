// Placeholder so the controls library has a source until the controls land.
