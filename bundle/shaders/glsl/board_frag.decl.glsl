// The board's top: its art is printed on a slightly glossy card, so the
// highlight is kept low and broad whatever the material says.
