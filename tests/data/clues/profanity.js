/**
 * Ratings of sureness, in the shape of the maintained list.
 */
export const cuss = {
  crud: 2,
  cock: 1,
  blorf: 1,
  'rude word': 1,
}
