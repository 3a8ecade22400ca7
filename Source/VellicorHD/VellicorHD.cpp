// The game module. Its classes register themselves where they are defined.
