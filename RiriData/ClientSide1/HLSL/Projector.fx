// Projector: loaded with the others, but nothing draws with it, so it has
// no technique: only the matrices every mesh effect takes.
// The maths are in docs/effects.md; the file syntax is there too: lines
// starting with "@" declare parameters, techniques, passes, annotations,
// states and the GLSL blocks (@vertex, @fragment) that follow them.
@parameter matrix mWorldViewProjection identity
@parameter matrix mWorld identity
