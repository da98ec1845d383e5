namespace tarnex {

void registra_ventanas_tbai() {}

}  // namespace tarnex
