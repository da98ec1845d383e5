// nothing written here
