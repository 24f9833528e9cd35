// Keeps the module library non-empty until it has sources of its own.
namespace engine {}
