// Keeps the game library non-empty until its subsystems arrive.
namespace qm {}
