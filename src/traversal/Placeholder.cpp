// Placeholder so the traversal library has a source until the components land.
