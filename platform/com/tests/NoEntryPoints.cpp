// A shared library that is not a component: it exports no entry points.
extern "C" int QzNotAComponent() {
    return 42;
}
