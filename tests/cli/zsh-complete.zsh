#!/usr/bin/zsh -f
# zsh-complete.zsh FOLDER LINE: what zsh's completion offers at the end of LINE, with the
# completion functions of FOLDER, one match a line. An interactive zsh on a pseudo-terminal gets
# LINE and a Tab; every match is printed as the completion system adds it.
zmodload zsh/zpty || exit 2
zpty shell zsh -f -i
zpty -w shell 'stty -echo'
zpty -w shell "PS1='' RPROMPT=''; unsetopt beep; fpath=(${(q)1} \$fpath)"
zpty -w shell 'autoload -U compinit && compinit -u -D'
# The markers are written split, so that no echo of these lines can pass for them.
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a hits; builtin compadd -A hits "$@"; local hit
  for hit in $hits; do print -r -- "<""match>$hit</match>"; done
  builtin compadd "$@"
}'
zpty -w shell 'completion_ended() { print -r -- "<""end/>"; exit }; comppostfuncs=(completion_ended)'
zpty -w -n shell "$2"$'\t'
output=
while zpty -r shell chunk; do
  output+=$chunk
  [[ $output == *'<end/>'* ]] && break
done
zpty -d shell
for line in ${(f)output//<match>/$'\n'<match>}; do
  [[ $line == '<match>'*'</match>'* ]] && print -r -- ${${line#<match>}%%</match>*}
done
exit 0
